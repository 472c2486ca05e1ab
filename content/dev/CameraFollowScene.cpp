/*
 * Builds a small outdoor course for watching the follow camera: a floor with a grid of posts, a
 * running test fighter, a wall behind it and the camera rig. The fighter is made before the wall
 * and the rig because both are given its transform. The floor and posts are merged into static
 * batches, while the fighter and wall stay outside that group.
 */
#include "content/dev/CameraFollowScene.h"

#include "content/dev/TestFighterTemplate.h"
#include "content/dev/TestRunner.h"
#include "content/looks/Looks.h"
#include "content/scenes/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "game/interface/camera/CameraShake.h"
#include "game/interface/camera/DisableMeshRendererBetweenPlayerAndCamera.h"
#include "game/interface/camera/VehicleCameraController.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace r = engine::render;

using looks::Toon;

// Makes an object with a mesh renderer and no collider, so it is seen but does not block. The
// position is local to the parent; with a null parent it is a world position.
GameObject* Shape(engine::World& w, GameObject* parent, const char* name, r::MeshPtr mesh, r::MaterialPtr mat,
                  const Vector3& at) {
    GameObject* o = w.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetLocalPosition(at);
    auto* mr = o->AddComponent<r::MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->material = std::move(mat);
    return o;
}

void BuildCameraFollow(engine::World& w) {
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    sun->AddComponent<r::Light>();

    GameObject* ground = w.CreateGameObject("Ground");
    ground->SetTag("Ground");
    Shape(w, ground, "Floor", r::MeshBuilder::Box({60, 1, 60}),
          Toon("Grass", Color(0.38f, 0.78f, 0.3f, 1), 0, r::ProceduralTexture::Checker,
               Color(0.46f, 0.86f, 0.36f, 1), 30),
          {0, -0.5f, 0})
        ->GetComponent<r::MeshRenderer>()
        ->isStatic = true;
    auto* floorBox = ground->AddComponent<engine::BoxCollider>();
    // The collider repeats the floor mesh's size and offset: 1 m thick around y = -0.5, which puts
    // the walking surface at y = 0.
    floorBox->SetCenter({0, -0.5f, 0});
    floorBox->SetSize({60, 1, 60});
    // Posts every 5 m: something to judge the speed and the turns against.
    auto post =
        Toon("Post", Color(0.95f, 0.45f, 0.25f, 1), 0, r::ProceduralTexture::Stripes, Color::White(), 4);
    // Eleven steps on each axis give 121 places. The gap below drops the five at x = 0 with z from
    // -5 to 15, leaving 116 posts.
    for (int x = -25; x <= 25; x += 5)
        for (int z = -25; z <= 25; z += 5) {
            if (x == 0 && z >= -5 && z <= 15) continue;  // the course's first leg
            GameObject* p = Shape(w, ground, "Post", r::MeshBuilder::Cylinder(0.18f, 1.4f), post,
                                  {static_cast<float>(x), 0.7f, static_cast<float>(z)});
            p->GetComponent<r::MeshRenderer>()->isStatic = true;
        }
    // Comes after the floor and posts have been placed and marked static, since it can merge only
    // what is already under the ground object.
    r::StaticBatching::Combine(*ground);

    // The fighter's capsule reaches 0.7 below its origin, so a height of 0.72 starts it 2 cm above
    // the floor instead of inside it.
    GameObject* fighter = w.Instantiate(kTestFighterPath, {0, 0.72f, 0}, engine::math::Identity());
    fighter->AddComponent<TestRunner>();
    // The test fighter has no looks of its own: a body and a nose that shows its facing.
    if (engine::Transform* body = fighter->transform().Find("BodyMesh")) {
        body->GetComponent<r::MeshRenderer>()->mesh = r::MeshBuilder::Capsule(0.35f, 1.4f);
        Shape(w, &body->gameObject(), "Nose", r::MeshBuilder::Sphere(0.14f),
              Toon("Nose", Color(1, 0.75f, 0.2f, 1)), {0, 0.35f, 0.33f});
    }

    // A wall right behind the start: between the camera and the fighter until it turns.
    GameObject* wall = Shape(w, nullptr, "Wall", r::MeshBuilder::RoundedBox({5, 2.5f, 0.4f}, 0.1f),
                             Toon("Wall", Color(0.7f, 0.62f, 0.55f, 1), 0, r::ProceduralTexture::Noise,
                                  Color(0.55f, 0.48f, 0.42f, 1)),
                             {0, 1.25f, -3.5f});
    // A line from the rig's start (y 4.2, z -7.5) to the fighter's centre (y 0.72, z 0) passes z =
    // -3.5 at about y 2.34, just below the wall's top at 2.5. Lowering the wall or raising the rig
    // can therefore clear the view from the start.
    wall->AddComponent<DisableMeshRendererBetweenPlayerAndCamera>()->playerTransform = &fighter->transform();

    GameObject* rigObj = w.CreateGameObject("CameraRig");
    // The position is set before LookAt, which works out the rotation from where the rig stands at
    // that moment.
    rigObj->transform().SetPosition({0, 4.2f, -7.5f});
    rigObj->transform().LookAt({0, 1.7f, 0});
    auto* rig = rigObj->AddComponent<VehicleCameraController>();
    TuneFollowRig(*rig);
    rig->target = &fighter->transform();
    // The camera sits at the rig's own origin as its child. The follow controller is on the parent
    // and the shake on the child, so the camera inherits the rig's pose and adds whatever its own
    // transform holds.
    GameObject* cam = w.CreateGameObject("Main Camera", &rigObj->transform());
    cam->SetTag("MainCamera");
    cam->AddComponent<r::Camera>()->fieldOfView = 55;
    cam->AddComponent<CameraShake>();
}
}  // namespace

void RegisterCameraFollowScene() {
    engine::SceneManager::Register(kCameraFollowScene, kCameraFollowSceneIndex, BuildCameraFollow);
}

}  // namespace content
