/*
 * Counts the members of an aggregate at compile time and then hands each one, by reference, to a
 * caller's visitor. MemberCount finds the number by trying ever longer initialiser lists made of
 * AnyMember, and ForEachSlot uses it to pick the one branch whose structured binding has that many
 * names. VisitEach then makes the calls in the order of the names. No state is kept between calls,
 * and a structure with no members, or with more than kMostMembers, is refused when the code is
 * compiled.
 */
#pragma once

// Walks the slots of a hook structure with no list of them kept by hand. A hook structure is an
// aggregate whose members are all slots, so the members can be counted by aggregate
// initialisation and bound, in declaration order, by a structured binding.

#include <cstddef>
#include <utility>

namespace hookwalk {

// Converts to any member type; only ever named in unevaluated operands.
struct AnyMember {
    // The compiler deduces T from the member being initialised, so one type fits slots of
    // different signatures. It is declared without a body because the requires expression only
    // checks that the conversion would compile; a use that really ran would fail to link.
    template <typename T>
    operator T() const; // NOLINT(google-explicit-constructor)
};

// Taken holds one AnyMember for each initialiser already accepted, and callers leave it empty. For
// a structure of three slots, lists of one, two and three are accepted, the list of four is
// ill-formed, and the result is sizeof...(Taken) = 3. Aggregate initialisation accepts fewer
// values than members, which is why the search must go on to the first failure and cannot stop at
// the first success.
template <typename T, typename... Taken>
constexpr std::size_t MemberCount()
{
    // Inside a template an ill-formed requires expression yields false and not a compile error,
    // and that ends the recursion. The if must be constexpr, or the next MemberCount would be
    // instantiated even after the last member.
    if constexpr (requires { T{Taken{}..., AnyMember{}}; })
        return MemberCount<T, Taken..., AnyMember>();
    else
        return sizeof...(Taken);
}

// The visitor is taken by reference, so the same object sees every slot and can gather state
// across them. The fold over the comma operator runs strictly from left to right, which keeps the
// declaration order.
template <typename Visit, typename... Members>
void VisitEach(Visit &visit, Members &...members)
{
    (visit(members), ...);
}

// This must equal the count of the last branch in ForEachSlot. That chain has no final else, so
// raising the limit to 33 without adding a branch would let a structure of 33 members compile and
// have none of them visited.
constexpr std::size_t kMostMembers = 32;

// Calls visit(slot) for every member of the structure, in declaration order.
template <typename T, typename Visit>
void ForEachSlot(T &hooks, Visit &&visit)
{
    // The count comes from the type alone, so it is a constant that the assertion and the branches
    // below can use.
    constexpr std::size_t count = MemberCount<T>();
    // A count of 0 is refused too, because no branch below would bind it.
    static_assert(count >= 1 && count <= kMostMembers, "a hook structure of more members than the walk binds");
    // A structured binding must have exactly as many names as the structure has members. With if
    // constexpr in a template, the branches for other counts are discarded without being
    // instantiated; with a plain if, they would all have to compile for the same T and could not.
    if constexpr (count == 1) {
        // The names refer to the caller's own members because of the auto &, so a visitor can
        // change a slot in place. Plain auto would bind to a copy, and such changes would be lost.
        auto &[m1] = hooks;
        VisitEach(visit, m1);
    } else if constexpr (count == 2) {
        auto &[m1, m2] = hooks;
        VisitEach(visit, m1, m2);
    } else if constexpr (count == 3) {
        // For a structure declared with slots a, b and c, m1 is a, m2 is b and m3 is c, and the
        // visitor is called in that order.
        auto &[m1, m2, m3] = hooks;
        VisitEach(visit, m1, m2, m3);
    } else if constexpr (count == 4) {
        auto &[m1, m2, m3, m4] = hooks;
        VisitEach(visit, m1, m2, m3, m4);
    } else if constexpr (count == 5) {
        auto &[m1, m2, m3, m4, m5] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5);
    } else if constexpr (count == 6) {
        auto &[m1, m2, m3, m4, m5, m6] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6);
    } else if constexpr (count == 7) {
        auto &[m1, m2, m3, m4, m5, m6, m7] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7);
    } else if constexpr (count == 8) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8);
    } else if constexpr (count == 9) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9);
    } else if constexpr (count == 10) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10);
    } else if constexpr (count == 11) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11);
    } else if constexpr (count == 12) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12);
    } else if constexpr (count == 13) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13);
    } else if constexpr (count == 14) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14);
    } else if constexpr (count == 15) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
    } else if constexpr (count == 16) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16);
    } else if constexpr (count == 17) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17);
    } else if constexpr (count == 18) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18);
    } else if constexpr (count == 19) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19);
    } else if constexpr (count == 20) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20);
    } else if constexpr (count == 21) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
                  m21);
    } else if constexpr (count == 22) {
        // The binding and the call must list the same names in the same order. The compiler checks
        // the number of names in the binding, but a name left out of the call would still compile
        // and that slot would silently be skipped.
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
               m22] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22);
    } else if constexpr (count == 23) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22,
               m23] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23);
    } else if constexpr (count == 24) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24);
    } else if constexpr (count == 25) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25);
    } else if constexpr (count == 26) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25, m26] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25, m26);
    } else if constexpr (count == 27) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25, m26, m27] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25, m26, m27);
    } else if constexpr (count == 28) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25, m26, m27, m28] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25, m26, m27, m28);
    } else if constexpr (count == 29) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25, m26, m27, m28, m29] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25, m26, m27, m28, m29);
    } else if constexpr (count == 30) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25, m26, m27, m28, m29, m30] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25, m26, m27, m28, m29, m30);
    } else if constexpr (count == 31) {
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25, m26, m27, m28, m29, m30, m31] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25, m26, m27, m28, m29, m30, m31);
    } else if constexpr (count == 32) {
        // The last branch, matching kMostMembers. A larger structure needs both a further branch
        // here and a higher limit.
        auto &[m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23,
               m24, m25, m26, m27, m28, m29, m30, m31, m32] = hooks;
        VisitEach(visit, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                  m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32);
    }
}

} // namespace hookwalk
