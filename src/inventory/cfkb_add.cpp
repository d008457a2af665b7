#include "inventory/cfkb_add.h"

int PickSplitBundleLines(const SplitBundlePickRequest&, QWidget*)
{
    return 0;
}
