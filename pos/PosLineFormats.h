#pragma once
// How the till's lines show their numbers, in the till and in its dialogs: rupiah and quantities
// with thousands separators and only the decimals they have ("3.700", "1", "1,5").

class TOvDataSet;

void SetPosLineFormats(TOvDataSet *lines);
