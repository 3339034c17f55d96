// An inline function of the same name and type as in twice_sum.cpp, with another body.
inline int Twice(int x) { return 2 * x + 1; }
int TwiceOfProduct(int a, int b) { return Twice(a * b); }
