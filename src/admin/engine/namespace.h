#pragma once
// The namespace of the admin subsystem's types.

namespace admin {}
