#pragma once

// One callable made of several lambdas, one per alternative of a std::variant, for std::visit.
namespace hatsol::util {

template <typename... Lambdas>
struct Overloaded : Lambdas... {
    using Lambdas::operator()...;
};

}  // namespace hatsol::util
