#include "common/bytes.h"
#include "oracle/main_form.h"
