#include "device/types.h"
#include "widgets/widget.h"
