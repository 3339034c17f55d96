// libvterm as a terminal for the tests, behind a few plain functions that Python loads
// with ctypes: bytes the program wrote go in, the terminal's answers and the bytes of
// typed keys come out, and each cell (characters, attributes, colours) and the cursor
// are read back as integers, so that no caller mirrors libvterm's structures.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vterm.h>

typedef struct {
  VTerm* vt;
  VTermScreen* screen;
  VTermState* state;
  char* out;  // what the terminal sends to the program, not yet taken
  size_t outLength, outCapacity;
  int altScreen;
} Terminal;

static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
  Terminal* t = user;
  if (prop == VTERM_PROP_ALTSCREEN) t->altScreen = value->boolean;
  return 1;
}

static const VTermScreenCallbacks ScreenCallbacks = {.settermprop = SetTermProp};

static void Collect(const char* bytes, size_t length, void* user) {
  Terminal* t = user;
  if (t->outLength + length > t->outCapacity) {
    size_t capacity = t->outCapacity ? t->outCapacity : 256;
    while (capacity < t->outLength + length) capacity *= 2;
    t->out = realloc(t->out, capacity);
    t->outCapacity = capacity;
  }
  memcpy(t->out + t->outLength, bytes, length);
  t->outLength += length;
}

Terminal* terminal_new(int rows, int cols) {
  Terminal* t = calloc(1, sizeof *t);
  t->vt = vterm_new(rows, cols);
  vterm_set_utf8(t->vt, 1);
  vterm_output_set_callback(t->vt, Collect, t);
  t->state = vterm_obtain_state(t->vt);
  t->screen = vterm_obtain_screen(t->vt);
  vterm_screen_enable_altscreen(t->screen, 1);
  vterm_screen_set_callbacks(t->screen, &ScreenCallbacks, t);
  vterm_screen_reset(t->screen, 1);
  return t;
}

void terminal_free(Terminal* t) {
  vterm_free(t->vt);
  free(t->out);
  free(t);
}

void terminal_feed(Terminal* t, const char* bytes, size_t length) {
  vterm_input_write(t->vt, bytes, length);
  vterm_screen_flush_damage(t->screen);
}

// Moves up to capacity bytes of what the terminal sends into buffer; their count.
size_t terminal_take_output(Terminal* t, char* buffer, size_t capacity) {
  const size_t n = t->outLength < capacity ? t->outLength : capacity;
  memcpy(buffer, t->out, n);
  memmove(t->out, t->out + n, t->outLength - n);
  t->outLength -= n;
  return n;
}

void terminal_resize(Terminal* t, int rows, int cols) { vterm_set_size(t->vt, rows, cols); }

// The named keys the tests type; libvterm writes their bytes as the terminal's modes
// (cursor keys, keypad) say.
static const VTermKey NamedKeys[] = {VTERM_KEY_ENTER, VTERM_KEY_ESCAPE,   VTERM_KEY_BACKSPACE,
                                     VTERM_KEY_LEFT,  VTERM_KEY_RIGHT,    VTERM_KEY_HOME,
                                     VTERM_KEY_END,   VTERM_KEY_KP_ENTER, VTERM_KEY_TAB};

void terminal_key(Terminal* t, int index) {
  vterm_keyboard_key(t->vt, NamedKeys[index], VTERM_MOD_NONE);
}

void terminal_char(Terminal* t, uint32_t c, int ctrl) {
  vterm_keyboard_unichar(t->vt, c, ctrl ? VTERM_MOD_CTRL : VTERM_MOD_NONE);
}

void terminal_paste(Terminal* t, int start) {
  if (start)
    vterm_keyboard_start_paste(t->vt);
  else
    vterm_keyboard_end_paste(t->vt);
}

// A colour as one integer: -1 the default, 0..255 an index, 0x1000000 + RGB otherwise.
static long ColourCode(const VTermColor* c, int isDefault) {
  if (isDefault) return -1;
  if (VTERM_COLOR_IS_INDEXED(c)) return c->indexed.idx;
  return 0x1000000L | (c->rgb.red << 16) | (c->rgb.green << 8) | c->rgb.blue;
}

enum { Bold = 1, Underline = 2, Italic = 4, Blink = 8, Reverse = 16, Strike = 32 };

// The cell at row, col: its characters into chars (up to 6, 0 after the last), its width,
// its attributes' flags and its colours.
void terminal_cell(Terminal* t, int row, int col, uint32_t* chars, int* width, int* flags, long* fg,
                   long* bg) {
  VTermScreenCell cell;
  VTermPos pos = {row, col};
  memset(chars, 0, VTERM_MAX_CHARS_PER_CELL * sizeof *chars);
  if (!vterm_screen_get_cell(t->screen, pos, &cell)) {
    *width = 1;
    *flags = 0;
    *fg = *bg = -1;
    return;
  }
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) chars[i] = cell.chars[i];
  *width = (unsigned char)cell.width;
  *flags = (cell.attrs.bold ? Bold : 0) | (cell.attrs.underline ? Underline : 0) |
           (cell.attrs.italic ? Italic : 0) | (cell.attrs.blink ? Blink : 0) |
           (cell.attrs.reverse ? Reverse : 0) | (cell.attrs.strike ? Strike : 0);
  *fg = ColourCode(&cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  *bg = ColourCode(&cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

void terminal_cursor(Terminal* t, int* row, int* col) {
  VTermPos pos;
  vterm_state_get_cursorpos(t->state, &pos);
  *row = pos.row;
  *col = pos.col;
}

// The modes as the terminal keeps them (1 on, 0 off), in tmux's order: the keypad's
// application mode, the cursor keys' and the alternate screen. libvterm keeps the first
// two to itself, so they are read off the bytes of a key typed and then dropped.
static int SendsApplicationForm(Terminal* t, VTermKey key) {
  const size_t before = t->outLength;
  vterm_keyboard_key(t->vt, key, VTERM_MOD_NONE);
  const int application = t->outLength - before >= 2 && t->out[before + 1] == 'O';
  t->outLength = before;
  return application;
}

void terminal_flags(Terminal* t, int* keypad, int* cursorKeys, int* altScreen) {
  *keypad = SendsApplicationForm(t, VTERM_KEY_KP_ENTER);
  *cursorKeys = SendsApplicationForm(t, VTERM_KEY_LEFT);
  *altScreen = t->altScreen;
}
