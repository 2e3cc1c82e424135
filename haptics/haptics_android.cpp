/*
 * Reaches Android's view feedback through JNI. The constructor looks up the feedback constant and
 * the window's decor view once, and Trigger uses both for each pulse. Without a view the object
 * still exists, but its pulses do nothing.
 */
#include "haptics/haptics_android.h"

#ifdef __ANDROID__

#include <SDL.h>
#include <SDL_system.h>

namespace PlumekHaptics::Haptics {

namespace {
JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }
}  // namespace

HapticsAndroid::HapticsAndroid() {
  JNIEnv* env = Env();
  if (env == nullptr) return;
  jclass constants = env->FindClass("android/view/HapticFeedbackConstants");
  if (constants != nullptr) {
    jfieldID field = env->GetStaticFieldID(constants, "VIRTUAL_KEY", "I");
    if (field != nullptr) HapticFeedbackConstantsKey = env->GetStaticIntField(constants, field);
    // Local references are released by hand because native code that does not return to Java would
    // otherwise keep them piling up.
    env->DeleteLocalRef(constants);
  }
  // The player view: the decor view of the current activity's window.
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (activity == nullptr) return;
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getWindow = env->GetMethodID(activityClass, "getWindow", "()Landroid/view/Window;");
  jobject window = getWindow != nullptr ? env->CallObjectMethod(activity, getWindow) : nullptr;
  if (window != nullptr) {
    jclass windowClass = env->GetObjectClass(window);
    jmethodID getDecorView = env->GetMethodID(windowClass, "getDecorView", "()Landroid/view/View;");
    jobject view = getDecorView != nullptr ? env->CallObjectMethod(window, getDecorView) : nullptr;
    if (view != nullptr) {
      // A local reference is valid only within the current native call and thread; the view is
      // kept across pulses, so it needs a global one, which the destructor releases.
      PlayerView = env->NewGlobalRef(view);
      env->DeleteLocalRef(view);
    }
    env->DeleteLocalRef(windowClass);
    env->DeleteLocalRef(window);
  }
  env->DeleteLocalRef(activityClass);
  env->DeleteLocalRef(activity);
  // A Java exception left pending would make most later JNI calls invalid.
  if (env->ExceptionCheck()) env->ExceptionClear();
}

HapticsAndroid::~HapticsAndroid() {
  JNIEnv* env = Env();
  if (env != nullptr && PlayerView != nullptr) env->DeleteGlobalRef(PlayerView);
}

void HapticsAndroid::Trigger(int type) {
  JNIEnv* env = Env();
  // No environment or no view means no pulse, without an error.
  if (env == nullptr || PlayerView == nullptr) return;
  jclass viewClass = env->GetObjectClass(PlayerView);
  jmethodID perform = env->GetMethodID(viewClass, "performHapticFeedback", "(I)Z");
  // The boolean result is dropped, so a pulse the system declines goes unnoticed.
  if (perform != nullptr) env->CallBooleanMethod(PlayerView, perform, HapticFeedbackConstantsKey);
  env->DeleteLocalRef(viewClass);
  if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace PlumekHaptics::Haptics

#endif  // __ANDROID__
