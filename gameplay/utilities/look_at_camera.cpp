/*
 * Re-aims from the camera's current position, so a moving camera is followed.
 */
#include "gameplay/utilities/look_at_camera.h"

#include "platform/scene/transform.h"

void LookAtCamera::OnUpdate() { GetTransform().LookAt(m_camera->GetTransform().Position()); }
