/*
 * Sets the till lines' display formats: quantity up to four decimals, and amounts up to two.
 */
#include "pos/PosLineFormats.h"

#include "framework/OvComponents.h"

void SetPosLineFormats(TOvDataSet *lines) {
  SetFieldFormats(lines, {"qty", "disknilai", "hargajual", "subtotal"}, {",0.####", ",0.##", ",0.##", ",0.##"});
}
