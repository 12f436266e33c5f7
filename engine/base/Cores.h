// How many cores this process may run on: those of its CPU affinity (taskset, a
// container's cpuset), not all the machine has. Workers sized by the machine would
// crowd the few cores they are allowed.
#pragma once

namespace zen {

// At least 1.
unsigned usableCores();

} // namespace zen
