#pragma once
/// Draws the cubes under its object as their outer surface: one mesh per material (and colour)
/// holding only the faces that do not touch a neighbouring cube. The cubes are the enabled mesh
/// renderers of the object's direct children that draw the unit box, unrotated, all with the same
/// uniform scale, on one grid. They stay ordinary renderers the renderer skips while they belong
/// to the form.
///
///   auto form = voxels->AddComponent<Engine::CubeFormRenderer>();
///   form->Release(*cube->GetComponent<Engine::MeshRenderer>());   // drawn on its own from now on
///
/// A cube leaves the form (its faces go and its neighbours' faces it covered come in) when it is
/// released, disabled, deactivated, destroyed or moved to another parent; a new material or
/// colour moves its faces to that material's mesh. Leaving cubes are noticed when the form is
/// drawn, released ones at once, so the change shows in the frame it happens.

#include "platform/render/cube_surface.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace Engine {

class MeshRenderer;
class Renderer;

class CubeFormRenderer : public Component {
public:
  static void DescribeFields(FieldList<CubeFormRenderer>&) {}

  /// Takes a cube out of the form; it draws as its own renderer from this frame. False when it
  /// is not part of the form.
  bool Release(const MeshRenderer& cube);
  /// Cubes drawn as part of the form.
  int CubeCount() const { return m_present; }
  /// The surface as it stands (after the last Refresh).
  const CubeSurface& Surface() const { return m_surface; }
  /// Notices cubes that left or changed material since the last call; builds the form after it
  /// was enabled. Draw calls it; tests may too.
  void Refresh();
  /// Queues one mesh per material that has faces at the object's transform (call Refresh first).
  void Submit(Renderer& renderer);

  /// Enabled forms, in the order they were enabled.
  static const std::vector<CubeFormRenderer*>& AllEnabled();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

private:
  struct Member {
    Ref<MeshRenderer> renderer;
    const Material* material;  // as last seen, to notice a change
    glm::vec4 colour;
  };
  struct Group {
    std::shared_ptr<Material> material;
    glm::vec4 colour;
    std::shared_ptr<Mesh> mesh;
    uint64_t uploaded = 0;  // the surface version the mesh holds
  };

  void Build();
  void Forget();
  void Leave(int32_t cube);
  uint16_t GroupFor(const std::shared_ptr<Material>& material, const glm::vec4& colour);
  void Unlist();

  CubeSurface m_surface;
  std::vector<Member> m_members;
  std::vector<Group> m_groups;
  int m_present = 0;
  bool m_built = false;
  int32_t m_listIndex = -1;
};

}  // namespace Engine
