// A screen held in memory, for tests: a grid of cells (byte and attribute) with a visible
// window inside it, a cursor and the code pages. Calls aimed outside the grid change
// nothing, as on a real console. It holds the code pages too, so that it can tell which
// output code page was in force at a cell write.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/platform/code_pages.h"
#include "console/platform/screen_side.h"

class MemoryScreen final : public ScreenSide, public CodePages {
 public:
  static constexpr std::uint32_t InitialOutputCP = 437;
  static constexpr std::uint32_t AnsiCP = 866;

  struct Cell {
    unsigned char Char;
    std::uint8_t Attribute;
  };

  // A grid of width × height cells holding fill in attribute; the window is the whole
  // grid, the cursor at its top-left cell, and the screen reports the same attribute.
  MemoryScreen(int width, int height, unsigned char fill = ' ', std::uint8_t attribute = 7);

  // Set-up by the test.
  void SetWindow(const CellRect& window) { window_ = window; }
  // The attribute the screen reports; only its low 8 bits are an attribute.
  void SetAttribute(std::uint16_t attribute) { attribute_ = attribute; }

  // Reading back. Rows are the grid's, counted from 0, one byte per cell.
  Cell At(int x, int y) const { return cells_[Index(x, y)]; }
  std::string Row(int y) const;
  std::vector<std::string> Rows() const;
  // One string per row: '#' where a cell has the attribute marked, '.' elsewhere.
  std::vector<std::string> AttributeRows(std::uint8_t marked) const;
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  // The control bytes the writer has reported, in order.
  const std::string& ControlBytes() const { return controlBytes_; }
  // Every output code page set, in order, and the one in force at the last cell write.
  const std::vector<std::uint32_t>& OutputCPChanges() const { return outputCPChanges_; }
  std::uint32_t OutputCPOfLastWrite() const { return outputCPOfLastWrite_; }

  void GetScreenBufferInfo(ScreenInfo& info) override {
    info = ScreenInfo{cursorX_,    cursorY_,      attribute_,    window_.Left,
                      window_.Top, window_.Right, window_.Bottom};
  }
  void SetCursorPosition(int x, int y) override {
    if (!Inside(x, y)) return;
    cursorX_ = x;
    cursorY_ = y;
  }
  void FillAttribute(std::uint8_t attribute, int count, int x, int y) override {
    ForCells(count, x, y, [&](Cell& cell, std::size_t) { cell.Attribute = attribute; });
  }
  void FillCharacter(unsigned char c, int count, int x, int y) override {
    ForCells(count, x, y, [&](Cell& cell, std::size_t) { cell.Char = c; });
  }
  void WriteCharacters(const unsigned char* bytes, int count, int x, int y) override {
    if (!Inside(x, y)) return;
    ForCells(count, x, y, [&](Cell& cell, std::size_t i) { cell.Char = bytes[i]; });
    outputCPOfLastWrite_ = outputCP_;
  }
  void WriteAttribute(std::uint8_t attribute, int x, int y) override {
    if (Inside(x, y)) cells_[Index(x, y)].Attribute = attribute;
  }
  // As the console does it: the source (within the grid) moves to the destination, only
  // cells inside the clip rectangle change, and source cells that nothing moved onto are
  // filled.
  void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY,
              unsigned char fillChar, std::uint8_t fillAttribute) override;
  void ControlByte(unsigned char c) override { controlBytes_.push_back(static_cast<char>(c)); }
  // Every call shows at once: nothing is held.
  void Flush() override {}
  void Finish() override {}
  void FinishFromSignal() override {}

  std::uint32_t GetOutputCP() override { return outputCP_; }
  void SetOutputCP(std::uint32_t codePage) override;
  std::uint32_t GetACP() override { return AnsiCP; }

 private:
  bool Inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  // Calls f on count consecutive cells from (x, y), row after row, up to the grid's end.
  template <typename F>
  void ForCells(int count, int x, int y, F f) {
    if (!Inside(x, y) || count <= 0) return;
    const std::size_t first = Index(x, y);
    const std::size_t last = std::min(cells_.size(), first + static_cast<std::size_t>(count));
    for (std::size_t i = first; i < last; ++i) f(cells_[i], i - first);
  }

  int width_, height_;
  std::vector<Cell> cells_;
  CellRect window_;
  int cursorX_ = 0, cursorY_ = 0;
  std::uint16_t attribute_;
  std::uint32_t outputCP_ = InitialOutputCP;
  std::uint32_t outputCPOfLastWrite_ = 0;
  std::vector<std::uint32_t> outputCPChanges_;
  std::string controlBytes_;
};
