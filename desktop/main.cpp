#include <cstdio>

int main()
{
    std::puts("zestora: the engine is built, but no scene exists yet.");
    return 0;
}
