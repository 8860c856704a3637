#pragma once
// A reference-holding COM interface pointer, with the BSTR and VARIANT owners beside it.
#include <windows.h>
// After windows.h: it needs its types.
#include <ole2.h>

#include <utility>

namespace kit {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  // The by-value parameter already holds its own reference, by copy or by move. The swap leaves it
  // the old pointer to release, so self-assignment keeps the count balanced.
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Adopts a reference the caller already owns.
  static ComPtr Attach(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* detach() { return std::exchange(p_, nullptr); }
  void reset() {
    // The member is nulled before Release, so code that the release re-enters sees an empty
    // pointer.
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

  template <typename U>
  ComPtr<U> As(REFIID iid) const {
    // Stays null when this pointer is empty or the interface is refused; the HRESULT is not passed
    // on.
    ComPtr<U> out;
    if (p_) p_->QueryInterface(iid, out.put_void());
    return out;
  }

 private:
  T* p_ = nullptr;
};

// Owns a BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const wchar_t* s) : b_(s ? ::SysAllocString(s) : nullptr) {}
  Bstr(Bstr&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  Bstr& operator=(Bstr&& o) noexcept {
    // On self-move, release() has nulled b_ before reset stores the string back, so nothing is
    // freed.
    reset(o.release());
    return *this;
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { reset(); }
  static Bstr Attach(BSTR b) {
    Bstr s;
    s.b_ = b;
    return s;
  }
  BSTR get() const { return b_; }
  BSTR release() { return std::exchange(b_, nullptr); }
  void reset(BSTR b = nullptr) {
    if (BSTR old = std::exchange(b_, b)) ::SysFreeString(old);
  }
  BSTR* put() {
    reset();
    return &b_;
  }
  UINT length() const { return b_ ? ::SysStringLen(b_) : 0; }

 private:
  BSTR b_ = nullptr;
};

// Owns a VARIANT (VariantClear on destruction).
class Variant {
 public:
  Variant() { ::VariantInit(&v_); }
  explicit Variant(long i) : Variant() {
    v_.vt = VT_I4;
    v_.lVal = i;
  }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { ::VariantClear(&v_); }
  VARIANT* get() { return &v_; }
  const VARIANT& ref() const { return v_; }
  VARIANT* put() {
    ::VariantClear(&v_);
    return &v_;
  }

 private:
  VARIANT v_;
};

}  // namespace kit
