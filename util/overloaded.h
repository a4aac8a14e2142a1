#pragma once

// One callable made of several lambdas, one per alternative of a std::variant, for std::visit.
namespace hatsol::util {

template <typename... Lambdas>
struct Overloaded : Lambdas... {
    using Lambdas::operator()...;
};

// Spelled out: clang 14 does not yet deduce the arguments of an aggregate from its initialiser.
template <typename... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

}  // namespace hatsol::util
