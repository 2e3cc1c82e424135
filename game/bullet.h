#pragma once
/// The cannon's bullet: flies straight (gravity off, set by the shooter) until it touches any
/// collider, then falls. Its object is tagged "Bullet", which is how cubes know they were hit; the
/// shooter destroys it 3 seconds after firing, the floor earlier if it lands there.

#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

class Bullet : public Engine::Component {
public:
  /// The bullet's own rigid body (designer data); a contact without it fails at that point.
  Engine::Ref<Engine::Rigidbody> m_rigidBody;

  /// Designer field: "m_rigidBody" ({"ref"}).
  static void DescribeFields(Engine::FieldList<Bullet>& f);

  /// Any contact switches gravity on; further contacts change nothing more.
  void OnContactBegun(const Engine::Contact& contact) override;
};
