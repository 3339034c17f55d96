// Calls both files that include the one inline function.
int HalfOfSum(int a, int b);
int HalfOfProduct(int a, int b);
int main(int argc, char**) { return HalfOfSum(argc, 3) + HalfOfProduct(argc, 4); }
