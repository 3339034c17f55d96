// Parameter bytes 0x30 to 0x3F, intermediates 0x20 to 0x2F, final 0x40 to 0x7E.
#include "console/platform/terminal/csi_fields.h"

// Reads one CSI sequence a byte at a time into fixed fields: digits add to the current part,
// separators move on, and a final byte ends it. Start must come before each new sequence, since
// Push clears nothing after Done or Broken.
void CsiParser::Start() {
  fields_ = CsiFields{};
  part_ = 0;
  begun_ = false;
}

CsiParser::Step CsiParser::Push(unsigned char byte) {
  if (byte >= '0' && byte <= '9') {
    if (fields_.FieldCount == 0) fields_.FieldCount = 1;
    begun_ = true;
    const int field = fields_.FieldCount - 1;
    if (field < CsiFields::MaxFields && part_ < CsiFields::MaxParts) {
      std::uint32_t& v = fields_.Value[field][part_];
      v = v * 10 + (byte - '0');
      // Capping after each digit keeps the next step within 32 bits: 1114112 * 10 + 9 at most.
      if (v > CsiFields::Cap) v = CsiFields::Cap;
    }
  } else if (byte == ';') {
    if (fields_.FieldCount == 0) fields_.FieldCount = 1;
    begun_ = true;
    if (fields_.FieldCount < 1 << 30) ++fields_.FieldCount;
    part_ = 0;
  } else if (byte == ':') {
    if (fields_.FieldCount == 0) fields_.FieldCount = 1;
    begun_ = true;
    // Stops at MaxParts, where the digits of further parts are dropped.
    if (part_ < CsiFields::MaxParts) ++part_;
  } else if (byte >= '<' && byte <= '?') {
    if (begun_ || fields_.Marker != 0) {
      fields_.Unusable = true;
    } else {
      fields_.Marker = static_cast<char>(byte);
    }
  } else if (byte >= 0x20 && byte <= 0x2F) {
    fields_.Unusable = true;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    fields_.Final = static_cast<char>(byte);
    return Step::Done;
  } else {
    return Step::Broken;
  }
  return Step::More;
}
