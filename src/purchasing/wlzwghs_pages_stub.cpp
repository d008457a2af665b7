#include "purchasing/wlzwghs_pages.h"

namespace purchasing {

// No pages yet: the window shows its first tab only.
std::vector<TWlzwGhsPage*> MakeWlzwGhsPages(const WlzwGhsPageHooks&, QWidget*)
{
    return {};
}

} // namespace purchasing
