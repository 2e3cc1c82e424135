#pragma once
/// Draws a mesh with a material at its object's transform, tinted by a colour of its own.
/// Renderers that share a mesh and a material are drawn together in one instanced call, so give
/// objects that differ only in colour one material and set their colour here.
///
///   auto r = object->AddComponent<Engine::MeshRenderer>();
///   r->SetMesh(Engine::Mesh::Cube());
///   r->SetMaterial(golden);            // shared: later changes to `golden` show on every user

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

#include <memory>
#include <vector>

namespace Engine {

class MeshRenderer : public Component {
public:
  std::shared_ptr<Mesh> m_mesh;          ///< "Builtin/Cube" (Sphere, Cylinder, Cone, Plane) or an OBJ path.
  std::shared_ptr<Material> m_material;  ///< A material asset path.
  Color m_color;                         ///< Multiplies the material's colour for this object only.

  static void DescribeFields(FieldList<MeshRenderer>& f);

  ~MeshRenderer() override;

  const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
  /// The shared material (none draws nothing).
  const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
  void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
  glm::vec4 GetColor() const { return m_color.ToVec4(); }
  void SetColor(const glm::vec4& c) { m_color = {c.r, c.g, c.b, c.a}; }

  /// Enabled renderers of active objects, in the order they were enabled.
  static const std::vector<MeshRenderer*>& AllEnabled();

  /// True while a CubeFormRenderer draws this renderer's box as part of its surface.
  bool InCubeForm() const { return m_formCube >= 0; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

private:
  friend class CubeFormRenderer;
  void Unlist();
  int32_t m_formCube = -1;   // the cube's index in its form, -1 when drawn on its own
  int32_t m_listIndex = -1;  // position in AllEnabled(), for removal in constant time
};

}  // namespace Engine
