// SPDX-License-Identifier: MIT
// Putting the files picked in an open dialog in the order its file view shows.
#include "windowlogic/picked_order.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace windowlogic {

namespace {

constexpr size_t kAmbiguous = static_cast<size_t>(-1);

// Each shown name and its first position; kAmbiguous for names shown twice.
std::unordered_map<std::wstring, size_t> PositionsOf(const std::vector<std::wstring>& shown) {
  std::unordered_map<std::wstring, size_t> positions;
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto [place, added] = positions.emplace(shown[i], i);
    if (!added) place->second = kAmbiguous;
  }
  return positions;
}

std::wstring WithoutExtension(const std::wstring& name) {
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

// Where the view shows `name`; nothing when it cannot tell.
std::optional<size_t> PlaceOf(const std::wstring& name, const std::unordered_map<std::wstring, size_t>& positions) {
  for (const std::wstring& shownAs : {name, WithoutExtension(name)}) {
    const auto found = positions.find(shownAs);
    if (found == positions.end()) continue;
    if (found->second == kAmbiguous) return std::nullopt;
    return found->second;
  }
  return std::nullopt;
}

}  // namespace

std::vector<size_t> ShownOrder(const std::vector<std::wstring>& picked, const std::vector<std::wstring>& shown) {
  std::vector<size_t> order(picked.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const std::unordered_map<std::wstring, size_t> positions = PositionsOf(shown);
  std::vector<size_t> places(picked.size());
  for (size_t i = 0; i < picked.size(); ++i) {
    const std::optional<size_t> place = PlaceOf(picked[i], positions);
    if (!place) return order;
    places[i] = *place;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a] < places[b]; });
  return order;
}

}  // namespace windowlogic
