#pragma once
// Excel 97-2003 workbooks (.xls): the reader (platform/xlsread.h) and our
// writer (platform/xlswrite.h).
#include "core/xlsread.h"
#include "core/xlswrite.h"
