// An inline function defined in this file.
inline int Twice(int x) { return x + x; }
int TwiceOfSum(int a, int b) { return Twice(a + b); }
