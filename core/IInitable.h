#pragma once
// Implemented by components of pooled templates: the pool calls Init when the
// instance is taken and DeInit when it goes back, so a reused object starts
// clean without being created again.
class IInitable {
 public:
  virtual ~IInitable() = default;
  virtual void Init() = 0;
  virtual void DeInit() = 0;
};
