// Calls both kinds of KindOf, as the program's files would through their headers.
int WidthOf(int code);
enum class Kind { Other, Device };
Kind KindOf(int fd);
int main(int argc, char**) { return WidthOf(argc) + (KindOf(argc) == Kind::Device); }
