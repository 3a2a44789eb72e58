// No confinement by the window system here: the cursor is clamped into the
// area on every move instead.

#include "platform/CCursorConfinement.h"

bool CCursorConfinement::ConfineBySystem(QWidget*)
{
    return false;
}

void CCursorConfinement::LiftSystemConfinement() {}
