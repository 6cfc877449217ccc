#include "system/zvsystemtools.h"

void zvCoffeinShot()
{
}
