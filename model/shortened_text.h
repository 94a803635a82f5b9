// SPDX-License-Identifier: Apache-2.0
// Texts quoted in answers, findings and listings, cut to a length a person
// reads: a rule, number or line of megabytes from an edited file shows its
// start and how much more there is, and costs no more to show than a short
// one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace routelark {

// How much of a rule, label or number an answer or finding quotes.
inline constexpr std::size_t kQuoteLimit = 500;

// The text when it is at most `limit` bytes long, or so little longer that
// the marker would take the room it saves; else its first `limit` bytes and
// "... (19,999,500 more characters)", with `note` before the closing
// parenthesis ("; Copy Listing copies them all"). A text shortened without
// a note stays as it is when shortened again.
std::string Shortened(std::string_view text, std::size_t limit = kQuoteLimit,
                      std::string_view note = {});

// "19,999,500".
std::string WithThousands(std::size_t n);

}  // namespace routelark
