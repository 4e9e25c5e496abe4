#pragma once
// The coroutine library types under one name. The web's standard library (libc++ 13) has them
// only in <experimental/coroutine>, in std::experimental; clang 14 accepts either.
#if __has_include(<coroutine>)
#include <coroutine>
#define CV_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define CV_COROUTINE_NAMESPACE std::experimental
#endif

namespace cv {

template <typename Promise = void>
using coroutine_handle = CV_COROUTINE_NAMESPACE::coroutine_handle<Promise>;
using CV_COROUTINE_NAMESPACE::noop_coroutine;
using CV_COROUTINE_NAMESPACE::suspend_always;
using CV_COROUTINE_NAMESPACE::suspend_never;

}  // namespace cv

#undef CV_COROUTINE_NAMESPACE
