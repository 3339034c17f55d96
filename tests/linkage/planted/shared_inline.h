// One inline function that two files include: one definition, compiled twice.
#pragma once
inline int Half(int x) { return x / 2; }
