// A header's inline lookup of a table row, as a conversion would compile it.
struct Row {
  int width;
};
constexpr Row Rows[] = {{16}, {22}};
inline const Row& KindOf(int code) { return Rows[code & 1]; }
int WidthOf(int code) { return KindOf(code).width; }
