#pragma once
// The namespace of the finance subsystem's types. Its engine builds on core
// alone for now; the names of the subsystems it comes to use are seen here.

namespace finance {
}
