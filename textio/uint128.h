// The unsigned 128-bit integer that the exact models of extended operations compute in.
#pragma once

__extension__ typedef unsigned __int128 Uint128;
