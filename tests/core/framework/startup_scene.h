#pragma once
// A start-up scene built in code: the start-up object with its core UI and save data interfaces,
// a pop-up canvas and the framework pop-up templates, plus inactive objects for the execution order.

#include <string>
#include <vector>

#include "core/bootstrap/bootstrap.h"
#include "core/savedata/save_data_interface.h"
#include "core/ui/core_ui_interface.h"
#include "core/ui/pop_up_info.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"

namespace FrameworkTest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> s_journal;
  return s_journal;
}

/// Notes its label in the journal when created.
class Marker : public Engine::Component {
public:
  std::string m_label;
  void OnCreated() override { Journal().push_back(m_label); }
};

struct StartupScene {
  Engine::Ref<Engine::GameObject> root;
  Engine::Ref<Engine::GameObject> canvas;
  Engine::Ref<Engine::GameObject> infoTemplate;
  Engine::Ref<Engine::GameObject> forceTemplate;
  std::vector<Engine::Ref<Engine::GameObject>> roots;

  /// Builds the scene detached; `listed` names inactive objects for the execution order.
  explicit StartupScene(Engine::World& world, const std::vector<std::string>& listed = {}) {
    infoTemplate = world.CreateTemplateObject("InfoPopUp");
    infoTemplate->AddComponent<PlumekCore::UI::PopUpInfo>();
    forceTemplate = world.CreateTemplateObject("ForceConnectionPopUp");
    forceTemplate->AddComponent<PlumekCore::UI::PopUpForceConnection>();

    canvas = world.CreateDetached("PopUpCanvas");
    auto canvasComponent = canvas->AddComponent<Engine::Canvas>();
    root = world.CreateDetached("Bootstrap");
    auto ui = root->AddComponent<PlumekCore::Interface::CoreUIInterface>();
    ui->m_canvas = canvasComponent;
    ui->m_infoPopUpTemplate = infoTemplate;
    ui->m_forceConnectionPopUpTemplate = forceTemplate;
    auto saveData = root->AddComponent<PlumekCore::ProjectSaveDataInterface>();
    auto bootstrap = root->AddComponent<PlumekCore::Bootstrap>();
    bootstrap->m_coreUIInterface = ui;
    bootstrap->m_saveDataInterface = saveData;
    roots = {canvas, root};
    for (const std::string& label : listed) {
      auto object = world.CreateDetached(label);
      object->SetActive(false);
      object->AddComponent<Marker>()->m_label = label;
      bootstrap->m_sceneExecutionOrder.push_back(object);
      roots.push_back(object);
    }
  }

  /// Places the scene: the start-up object's creation hook runs now.
  Engine::Ref<PlumekCore::Bootstrap> Place(Engine::World& world) {
    world.PlaceInScene(world.ActiveScene(), roots);
    return PlumekCore::Bootstrap::Instance();
  }
};

}  // namespace FrameworkTest
