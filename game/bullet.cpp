/*
 * Switches on gravity at contact, through the rigid body bound as a field.
 */
#include "game/bullet.h"

#include "platform/scene/field_refs.h"

void Bullet::DescribeFields(Engine::FieldList<Bullet>& f) { f.Field("m_rigidBody", &Bullet::m_rigidBody); }

void Bullet::OnContactBegun(const Engine::Contact&) { m_rigidBody->SetUseGravity(true); }
