#include "net/ws2_base.h"
