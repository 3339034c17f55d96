// Calls body with a null frame link, so that every walk along the frame chain ends in the
// body's frame, and the body's return address lies in CallOutermost.
#pragma once

extern "C" void CallOutermost(void (*body)());
