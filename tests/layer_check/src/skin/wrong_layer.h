#include "skin/font.h"
#include "widgets/widget.h"
