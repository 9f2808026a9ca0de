#ifndef FORMDATA_CASE_TYPES_H
#define FORMDATA_CASE_TYPES_H
// The case types of the form: the box that says each, the name messages give it, and the
// hourly rates in dollars it requires for A time and for B time.

#include <array>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/message_fields.h"

struct CaseType {
  int box;
  std::string_view name;
  int a_rate;
  int b_rate;  // OTHER CRIMINAL: outside a probate court, which has a rate of its own
};

// In field order.
inline constexpr std::array<CaseType, 5> case_types = {{
    {field::murder_box, "MURDER", 50, 50},
    {field::other_criminal_box, "OTHER CRIMINAL", 35, 25},
    {field::sdp_or_review_box, "SDP OR REVIEW", 35, 25},
    {field::c112_s12s_box, "C.112,S.12s", 35, 25},
    {field::other_non_criminal_box, "OTHER NON-CRIMINAL", 35, 35},
}};

// The boxes of every case type, in field order.
inline constexpr FieldList case_type_boxes = [] {
  FieldList boxes;
  for (const CaseType& type : case_types) boxes.push_back(type.box);
  return boxes;
}();

#endif
