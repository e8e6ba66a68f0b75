#include "app/application.h"
#include "skintool/cli.h"
