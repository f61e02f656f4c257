#pragma once
// The interface works with the pure domain's values and rules (calmora::domain, no Qt) by their plain
// names; what is declared in calmora::ui or calmora::core is the Qt interface. Every interface file
// includes this before it opens its namespace.
namespace calmora::domain {}
namespace calmora::domain::action {}

namespace calmora::ui {
using namespace calmora::domain;
}
namespace calmora::core {
using namespace calmora::domain;
}
