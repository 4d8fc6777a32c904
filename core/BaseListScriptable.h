#pragma once
// A designer-set data list (vehicle lists, road maps, stat, upgrade and
// relation lists). Each kind declares VG_TYPE and registers m_Details as its
// field, so the list is read from data like any other record.
#include <cstddef>
#include <vector>

template <class T>
class BaseListScriptable {
 public:
  virtual ~BaseListScriptable() = default;

  std::vector<T> m_Details;

  T& operator[](int index) { return m_Details.at(static_cast<size_t>(index)); }
  const T& operator[](int index) const { return m_Details.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(m_Details.size()); }
  void Add(const T& item) { m_Details.push_back(item); }
  void Clear() { m_Details.clear(); }

  // Called by the asset's owner in this order; empty here.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
};
