// The solver: asks for A, B and C, sorts A·x² + B·x + C = 0 into one of six outcomes,
// writes the verdict with its roots and waits for Enter.
#include "console/window.h"
#include "runtime/entry.h"
#include "runtime/initfinal.h"
#include "runtime/iocheck.h"
#include "runtime/termination.h"
#include "solver/texts.h"
#include "textio/extended.h"
#include "textio/read.h"
#include "textio/str_real.h"
#include "textio/write.h"

// The program's six variables, zero before the body runs.
double A, B, C, D, X1, X2;

// The helpers below are inlined into the main body, so that every I/O check is called
// from the body itself and an error report places the error there.
#define BODY_STEP [[gnu::always_inline]] inline

namespace {

BODY_STEP void WriteText(std::string_view text) {
  WriteString(0, Output(), ShortString(text));
  IOCheck();
}

BODY_STEP void EndLine() {
  WriteLineEnd(Output());
  IOCheck();
}

BODY_STEP void WriteLine(std::string_view text) {
  WriteText(text);
  EndLine();
}

BODY_STEP void WriteDefaultForm(Extended value) {
  WriteReal(RealDouble, -1, NoWidth, Output(), value);
  IOCheck();
}

BODY_STEP void WriteRootLine(std::string_view label, double root) {
  WriteText(label);
  WriteReal(RealDouble, 4, 2, Output(), root);
  IOCheck();
  EndLine();
}

BODY_STEP double ReadCoefficient() {
  Extended value = 0;
  ReadReal(Input(), value);
  IOCheck();
  return StoreDouble(value);
}

}  // namespace

void MainBody() {
  InitializeUnits();
  ClrScr();
  WriteLine(texts::Prompt);

  A = ReadCoefficient();
  B = ReadCoefficient();
  C = ReadCoefficient();
  ReadEnd(Input());
  IOCheck();

  const Extended t1 = static_cast<Extended>(A) * 4;
  const Extended t2 = t1 * C;
  const Extended t3 = static_cast<Extended>(B) * B;
  D = StoreDouble(t3 - t2);

  if (A == 0 && B == 0 && C == 0) {
    WriteLine(texts::InfiniteSolutionsText);
  } else if (A == 0 && B == 0) {
    WriteLine(texts::NoSolutionText);
  } else if (A == 0) {
    // A linear equation, C = 0 included: its root is -C/B.
    WriteText(texts::LinearRootLabel);
    WriteDefaultForm(-(static_cast<Extended>(C) / B));
    EndLine();
  } else if (D < 0) {
    WriteLine(texts::ComplexRootsText);
  } else if (D == 0) {
    WriteText(texts::DoubleRootLabel);
    WriteDefaultForm(-static_cast<Extended>(B) / (static_cast<Extended>(A) * 2));
    EndLine();
  } else {
    const Extended root = SquareRoot(D);
    X1 = StoreDouble((-static_cast<Extended>(B) + root) / (static_cast<Extended>(A) * 2));
    X2 = StoreDouble((-static_cast<Extended>(B) - root) / (static_cast<Extended>(A) * 2));
    WriteLine(texts::TwoRootsHeading);
    WriteRootLine(texts::FirstRootLabel, X1);
    WriteRootLine(texts::SecondRootLabel, X2);
  }

  ReadLineEnd(Input());
  IOCheck();
  WriteLine(texts::ClosingPrompt);
  ReadLineEnd(Input());
  IOCheck();
  Do_Exit();
}
