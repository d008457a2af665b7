#pragma once
// The namespace of the masterdata subsystem's types.

namespace masterdata {}
