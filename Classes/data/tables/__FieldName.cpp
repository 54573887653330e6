/*
 * Splits a column list into names that keep their position, so types can be matched to them by
 * index.
 */
#include "data/tables/__FieldName.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

__FieldName::__FieldName(const std::string& list) {
    boost::split(m_names, list, boost::is_any_of(","));
    for (auto& name : m_names) boost::trim(name);
}

const std::string& __FieldName::at(size_t index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string kNone;
    return index < m_names.size() ? m_names[index] : kNone;
}
