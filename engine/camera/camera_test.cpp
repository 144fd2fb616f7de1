/*
 * Checks the camera's projections against hand-computed frustum edges, sends world points to the
 * screen and back, and follows which camera counts as main as cameras are disabled, deactivated
 * and destroyed. The fixture's Player must be running before any camera is made, and tests that
 * depend on the aspect set the screen resolution first.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Projects p onto the ray's line and measures what is left, which is right only for a unit
// direction. Points behind the origin count as near too, so the round-trip test checks the side
// separately.
float DistanceToRay(const Ray& ray, Vector3 p) {
    Vector3 along = ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
    return Vector3::Distance(ray.origin + along, p);
}

class CameraTest : public ::testing::Test {
  protected:
    Camera* Make(const char* name, Vector3 position, Quaternion rotation) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPositionAndRotation(position, rotation);
        return go->AddComponent<Camera>();
    }

    // GameObject::Create throws when no Player is running, so each test gets one here.
    Player player;
};

TEST_F(CameraTest, ProjectsTheScreenCentreAndEdgesOfTheFrustum) {
    Screen::SetResolution(1600, 800);
    Camera* cam = Make("cam", Vector3::zero, Quaternion::identity);
    cam->set_fieldOfView(90);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, 0, 10)), Vector3(800, 400, 10), 1e-3f);
    // With 90 degrees the top edge at depth 10 is y = 10, the right edge x = 20.
    ExpectNear(cam->WorldToViewportPoint(Vector3(20, 10, 10)), Vector3(1, 1, 10), 1e-5f);
    ExpectNear(cam->WorldToViewportPoint(Vector3(-20, -10, 10)), Vector3(0, 0, 10), 1e-5f);
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 0, -5)).z, 0.0f);  // behind
    cam->set_aspect(1.0f);
    // With aspect 1 the right edge at depth 10 moves in from x = 20 to x = 10; y = 0 stays at
    // mid-height.
    ExpectNear(cam->WorldToViewportPoint(Vector3(10, 0, 10)), Vector3(1, 0.5f, 10), 1e-5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, WorldToScreenAndScreenPointToRayRoundTrip) {
    Screen::SetResolution(1920, 1080);
    // A battle camera above the field looking down at an angle, and an orthographic one turned around.
    Camera* perspective = Make("battle", Vector3(3, 24.23f, -18), Quaternion::Euler(55, 20, 0));
    Camera* ortho = Make("map", Vector3(0, 10, 30), Quaternion::Euler(30, 180, 0));
    ortho->set_orthographic(true);
    ortho->set_orthographicSize(12);
    const Vector3 points[] = {{0, 0, 0}, {7.5f, 0, 4}, {-12, 1.5f, 9}, {4, 0, -2}};
    for (Camera* cam : {perspective, ortho}) {
        for (Vector3 p : points) {
            Vector3 screen = cam->WorldToScreenPoint(p);
            // Later checks assume a point in front of the camera, so a bad depth ends the test
            // here.
            ASSERT_GT(screen.z, 0.0f) << cam->name();
            Ray ray = cam->ScreenPointToRay(screen);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            EXPECT_LT(DistanceToRay(ray, p), 2e-3f) << cam->name() << " " << p.x << "," << p.z;
            EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0.0f);  // in front, from the near plane
            // The depth in screen.z picks the one point along the pixel's ray that was projected.
            ExpectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f);
        }
    }
    // An orthographic ray runs along the view direction; a perspective one starts on the near plane.
    EXPECT_LT(Vector3::Distance(ortho->ScreenPointToRay(Vector3(10, 20, 0)).direction,
                                ortho->transform().forward()),
              1e-5f);
    Ray centre = perspective->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
    // 0.3 is the default near plane distance, which this camera never changes.
    ExpectNear(centre.origin, perspective->transform().position() + perspective->transform().forward() * 0.3f,
               1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
    Camera* overlay = Make("overlay", Vector3::zero, Quaternion::identity);
    // A camera that is enabled but not marked does not count as main.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = Make("first", Vector3::zero, Quaternion::identity);
    Camera* second = Make("second", Vector3::zero, Quaternion::identity);
    // Marking the later camera first shows that creation order decides, not the order of marking.
    second->set_isMain(true);
    first->set_isMain(true);
    EXPECT_EQ(Camera::main(), first);
    first->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object must drop the camera just as disabling the component does.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->set_enabled(true);
    EXPECT_EQ(Camera::main(), first);
    // The re-enabled camera returns to its creation place, and second is absent because its object
    // is still inactive.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{overlay, first}));
    DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
