// Another component's ordinary function with the same name and parameters.
enum class Kind { Other, Device };
Kind KindOf(int fd) { return fd > 2 ? Kind::Device : Kind::Other; }
