// An empty C++ program: what the dynamic linker and the C++ runtime cost a process that
// does nothing, the yardstick of bench_desktop_headless_startup (linked with the C++
// runtime, see bench/CMakeLists.txt).
int main() {}
