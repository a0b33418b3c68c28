// The programs' tests load browse mode's web page view, whose engine (Chromium inside Qt WebEngine,
// not built with AddressSanitizer) frees some of its own objects through pointers of another size.
// AddressSanitizer takes that for a mismatched delete inside the engine; the check stays on for
// every other test program, where no foreign engine runs. Options given in ASAN_OPTIONS still apply.
#if defined(__SANITIZE_ADDRESS__)
#define QV_APPS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_APPS_UNDER_ASAN 1
#endif
#endif

#if defined(QV_APPS_UNDER_ASAN)
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
